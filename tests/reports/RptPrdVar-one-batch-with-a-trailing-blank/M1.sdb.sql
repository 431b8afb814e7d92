-- Alloy bar, brass rod and carbon go into wheels X and Y. X takes 3 of A and
-- 1 of C for 4 from 1 April, and 9 of A for 1 from 20 April; Y takes 1 of A
-- and 4 of B for 2.
INSERT INTO UnitMst (UnitId, UnitName, UnitsName) VALUES (901, 'Kilogram', 'Kg'), (902, 'Numbers', 'Nos');
INSERT INTO PrdMst (PrdId, NewID, PrdName, PrdCode, PrdUnit1Id) VALUES (101, 1, 'Alloy bar', 'A1', 901),
    (102, 1, 'Brass rod', 'B1', 901), (103, 1, 'Carbon', 'C1', 901), (201, 1, 'Wheel X', 'X1', 902),
    (202, 1, 'Wheel Y', 'Y1', 902);
INSERT INTO ActMst (ActId, NewID, ActName) VALUES (77, 1, 'ACME');
INSERT INTO BOM1 (BOM1Id, NewID, LocId, DocPref, DocNo, DocDate, OPPrdId, OpQty) VALUES
    (1, 1, 0, 'BM', 1, '2024-04-01', 201, 4), (2, 1, 0, 'BM', 2, '2024-04-01', 202, 2),
    (3, 1, 0, 'BM', 3, '2024-04-20', 201, 1);
INSERT INTO BOM2 (BOM2Id, BOM1Id, SrNo, IPPrdId, IPQty) VALUES (1, 1, 1, 101, 3), (2, 1, 2, 103, 1),
    (3, 2, 1, 101, 1), (4, 2, 2, 102, 4), (5, 3, 1, 101, 9);
