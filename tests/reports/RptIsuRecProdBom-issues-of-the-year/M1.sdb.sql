-- A shaft made of rod by bill B/2.
INSERT INTO UnitMst (UnitId, UnitName, UnitsName) VALUES (1, 'Numbers', 'Nos'), (2, 'Kilogram', 'Kg');
INSERT INTO PrdMst (PrdId, NewID, PrdName, PrdCode, PrdUnit1Id, PrdExt1) VALUES
    (2, 1, 'Shaft', 'SH1', 1, '0032'),
    (3, 1, 'MS Rod', 'RD1', 2, '0032');
INSERT INTO BOM1 (BOM1Id, DocPref, DocNo, NewID, OPPrdId, OpQty, DocDate, LocId) VALUES
    (2, 'B/', 2, 1, 2, 1, '2024-04-01', 0);
INSERT INTO BOM2 (BOM2Id, BOM1Id, SrNo, IPPrdId, IPQty, Rate) VALUES (3, 2, 1, 3, 3, 10);
