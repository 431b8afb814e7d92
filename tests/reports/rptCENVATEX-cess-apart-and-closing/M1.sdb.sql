-- A buyer, a supplier, two units and three products under two chapter headings.
INSERT INTO ActMst (ActId, ActName, ActGrpId, NewID, OldId) VALUES
    (501, 'Ravi Traders', 4, 1, 0),
    (502, 'Steel Suppliers', 5, 1, 0);
INSERT INTO UnitMst (UnitId, UnitName, UnitsName) VALUES (501, 'Kilogram', 'KG'), (502, 'Numbers', 'NOS');
INSERT INTO PrdMst (PrdId, NewID, PrdName, PrdChaptHead, PrdUnit1Id) VALUES
    (501, 1, 'Hex Bolt', '7318.15', 501),
    (502, 1, 'Hex Nut', ' 7318.15 ', 502),
    (503, 1, 'Steel Rod', '7214', 501);
