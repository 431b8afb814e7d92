-- Definition 7: a sale of a gear box issues two shafts and a bearing;
-- definition 8 another product's.
INSERT INTO UnitMst (UnitId, UnitName, UnitsName) VALUES (1, 'Numbers', 'Nos');
INSERT INTO PrdMst (PrdId, NewID, PrdName, PrdCode, PrdUnit1Id, PrdExt1) VALUES
    (1, 1, 'Gear Box', 'GB1', 1, '0032'),
    (2, 1, 'Shaft', 'SH1', 1, '0032'),
    (4, 1, 'Bearing', 'BR1', 1, '0032');
INSERT INTO AutoIsue1 (AI1Id, NewId, LocId, DocPref, DocNo, DocDate, IsuPrdId, IsuQty, IsuUnitId, Remark) VALUES
    (7, 1, 0, 'AI', 3, '2024-04-02', 1, 1, 1, 'Assembly kit'),
    (8, 1, 0, 'AI', 4, '2024-04-03', 2, 1, 1, '');
INSERT INTO AutoIsue2 (AI2Id, AI1Id, SrNo, AI2PrdId, AI2Qty, AI2UnitId, Rate) VALUES
    (1, 7, 2, 4, 1, 1, 20),
    (2, 7, 1, 2, 2, 1, 50),
    (3, 8, 1, 4, 9, 1, 20);
