-- A supplier, a main group with two sub groups and five products.
INSERT INTO ActMst (ActId, ActName, ActGrpId, NewID, OldId, ActType) VALUES (8, 'Kiran Mills', 5, 1, 0, '');
INSERT INTO ActDet (ActId, BSTNo, CSTNo) VALUES (8, 'LST-88', 'CST-88');
INSERT INTO UnitMst (UnitId, UnitName, UnitsName) VALUES (5, 'Kgs', 'Kgs');
INSERT INTO PrdGrpMn (PrdGrpMnId, NewID, PrdGrpMnName) VALUES (1, 1, 'Metals');
INSERT INTO PrdGrpMst (PrdGrpId, NewID, PrdGrpMnId, PrdGrpName) VALUES (10, 1, 1, 'Rods'), (11, 1, 1, 'Sheets');
INSERT INTO PrdMst (PrdId, NewID, PrdName, PrdCode, PrdGrpId) VALUES
    (17, 1, 'Brass Rod', 'BR', 10),
    (18, 1, 'Copper Rod', 'CR', 10),
    (19, 1, 'MS Sheet', 'MS', 11),
    (20, 1, 'Loose Wire', 'LW', 0),
    (21, 1, 'GI Sheet', 'GI', 11);
-- Brass Rod: its own 12 % beats the sub group's 5 %. Copper Rod: its own 8 %
-- is dated after 1 April, so the sub group's: of the sub group's two the
-- later, 5 %, not 4 %. MS Sheet: the sub group's 0 % counts for nothing, so
-- the main group's 14.5 %. Loose Wire has no group and only another
-- company's definition. GI Sheet has a line with its own rate.
INSERT INTO PrtyWRate (PrtyWRateId, NewID, PrdId, RateType, RateDate, TaxType, TaxRate, DefType) VALUES
    (1, 1, 17, '1', '2024-03-01', 1, 12, '1'),
    (2, 1, 10, '1', '2023-04-01', 1, 4, '2'),
    (3, 1, 10, '1', '2024-01-15', 1, 5, '2'),
    (4, 1, 18, '1', '2024-04-02', 1, 8, '1'),
    (5, 1, 11, '1', '2024-01-01', 1, 0, '2'),
    (6, 1, 1, '1', '2023-04-01', 1, 14.5, '3'),
    (7, 2, 20, '1', '2023-04-01', 1, 4, '1');
