-- A buyer, a unit and four products under two chapter headings, the last of
-- each heading duty-free or unsold.
INSERT INTO ActMst (ActId, ActName, ActGrpId, NewID, OldId) VALUES (601, 'Ravi Traders', 4, 1, 0);
INSERT INTO UnitMst (UnitId, UnitName, UnitsName) VALUES (601, 'Kilogram', 'KG');
INSERT INTO PrdMst (PrdId, NewID, PrdName, PrdChaptHead, PrdUnit1Id) VALUES
    (601, 1, 'HR Coil', '7208', 601),
    (602, 1, 'Mill Scale', '7208', 601),
    (603, 1, 'Angle', '7308', 601),
    (604, 1, 'Channel', '7308', 601);
