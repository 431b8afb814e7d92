-- A gear box made of two shafts and a bearing; a shaft made of three rods.
-- The party ACME and the link from sales orders to challans.
INSERT INTO UnitMst (UnitId, UnitName, UnitsName) VALUES (1, 'Numbers', 'Nos'), (2, 'Kilogram', 'Kg');
INSERT INTO PrdMst (PrdId, NewID, PrdName, PrdCode, PrdUnit1Id, PrdExt1) VALUES
    (1, 1, 'Gear Box', 'GB1', 1, '0032'),
    (2, 1, 'Shaft', 'SH1', 1, '0032'),
    (3, 1, 'MS Rod', 'RD1', 2, '0032'),
    (4, 1, 'Bearing', 'BR1', 1, '0032');
INSERT INTO PrdDetFld (PrdDetFldId, PrdId, PrdFldId, PrdFldVal) VALUES (1, 3, 8, '2.5');
INSERT INTO ActMst (ActId, ActName, ActGrpId, NewID, OldId, ActType) VALUES (31, 'ACME', 4, 1, 1, 'SDR');
INSERT INTO AgQDef (AgQDefId, NewId, LinkName, DocType1, DocId1, DocType2, DocId2) VALUES
    (1, 1, 'Order to challan', '2', 1, '1', 128);
INSERT INTO BOM1 (BOM1Id, DocPref, DocNo, NewID, OPPrdId, OpQty, DocDate, LocId) VALUES
    (1, 'B', 1, 1, 1, 1, '2024-04-01', 0),
    (2, 'B', 2, 1, 2, 1, '2024-04-01', 0);
INSERT INTO BOM2 (BOM2Id, BOM1Id, SrNo, IPPrdId, IPQty, Rate) VALUES
    (1, 1, 1, 2, 2, 50),
    (2, 1, 2, 4, 1, 20),
    (3, 2, 1, 3, 3, 10);
