-- Materials A and B under Metals, outputs X and Y under Goods; ACME sends the
-- material for processing. X takes 3 of A for 4; Y takes 1 of A and 4 of B
-- for 2. A bill of X dated after the start is never used.
INSERT INTO UnitMst (UnitId, UnitName, UnitsName) VALUES (901, 'Kilogram', 'Kg'), (902, 'Numbers', 'Nos');
INSERT INTO PrdGrpMn (PrdGrpMnId, NewID, PrdGrpMnName) VALUES (1, 1, 'Metals'), (2, 1, 'Goods');
INSERT INTO PrdGrpMst (PrdGrpId, NewID, PrdGrpMnId, PrdGrpName) VALUES (11, 1, 1, 'Bars'), (21, 1, 2, 'Wheels');
INSERT INTO PrdMst (PrdId, NewID, PrdName, PrdCode, PrdGrpId, PrdUnit1Id) VALUES (101, 1, 'Alloy bar', 'A1', 11, 901),
    (102, 1, 'Brass rod', 'B1', 11, 901), (201, 1, 'Wheel X', 'X1', 21, 902), (202, 1, 'Wheel Y', 'Y1', 21, 902);
INSERT INTO ActMst (ActId, NewID, ActName) VALUES (77, 1, 'ACME');
INSERT INTO BOM1 (BOM1Id, NewID, DocDate, OPPrdId, OpQty, LocId) VALUES (1, 1, '2024-04-01', 201, 4, 0),
    (2, 1, '2024-04-01', 202, 2, 0), (3, 1, '2024-04-20', 201, 1, 0);
INSERT INTO BOM2 (BOM2Id, BOM1Id, SrNo, IPPrdId, IPQty) VALUES (1, 1, 1, 101, 3), (2, 2, 1, 101, 1), (3, 2, 2, 102, 4),
    (4, 3, 1, 101, 9);
INSERT INTO PrtyWRate (PrtyWRateId, NewID, PrdId, RateType, RateDate, PurRate, SalRate) VALUES
    (1, 1, 101, '1', '2024-04-01', 40, 0), (2, 1, 102, '1', '2024-04-01', 25, 0);
