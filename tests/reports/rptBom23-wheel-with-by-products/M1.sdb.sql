-- Bill BM 4 of the wheel: two inputs, one with waste, and two by-products;
-- bill 5 of another product, which the selection leaves out.
INSERT INTO UnitMst (UnitId, UnitName, UnitsName) VALUES (50, 'Kilogram', 'Kg'), (51, 'Pieces', 'Pcs');
INSERT INTO PrdMst (PrdId, NewID, PrdName, PrdCode, PrdUnit1Id) VALUES
    (1, 1, 'Wheel 16 inch', 'W16', 51),
    (2, 1, 'Steel Strip', 'S1', 50),
    (3, 1, 'Rubber Sheet', 'R1', 50),
    (4, 1, 'Steel Scrap', 'X1', 50),
    (5, 1, 'Rubber Dust', 'X2', 50);
INSERT INTO BOM1 (BOM1Id, NewID, DocPref, DocNo, DocDate, OPPrdId, OpQty, OPUnitId, OPQty1, OPUnit2Id, Remark, BOM1Ext2, LocId) VALUES
    (4, 1, 'BM', 4, '2024-05-01', 1, 10, 51, 25, 50, 'Standard wheel', '1', 0),
    (5, 1, 'BM', 5, '2024-05-02', 2, 1, 50, 0, 0, '', '1', 0);
INSERT INTO BOM2 (BOM2Id, BOM1Id, SrNo, IPPrdId, IPQty, IPUnitId, Rate, IPQty1, IPQty2, BOM2Ext2) VALUES
    (7, 4, 1, 2, 7.5, 50, 40, 2.5, 10, ' '),
    (8, 4, 2, 3, 4, 50, 12.5, 0, 4, ' '),
    (9, 5, 1, 3, 1, 50, 0, 0, 1, ' ');
INSERT INTO BOM3 (BOM3Id, BOM1Id, SrNo, BPPrdId, BPQty, BPUnitId, Rate, BPQty2, BOM3Ext2) VALUES
    (3, 4, 1, 4, 0, 50, 2, 1.5, ' '),
    (4, 4, 2, 5, 0, 50, 0, 0.25, ' ');
