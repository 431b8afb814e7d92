-- A party with an apostrophe, two products with units, two terms and the
-- captions of the product name parts.
INSERT INTO ActMst (ActId, ActName, ActGrpId, NewID, OldId, ActType) VALUES
    (40, 'Ram''s Traders', 4, 1, 0, '');
INSERT INTO UnitMst (UnitId, UnitName, UnitsName) VALUES (5, 'Kilograms', 'Kgs'), (6, 'Numbers', 'Nos');
INSERT INTO PrdMst (PrdId, NewID, PrdName, PrdCode) VALUES
    (1, 1, 'MS Sheet', 'P1'),
    (7, 1, 'Brass Rod', 'P7');
INSERT INTO TermMst (TermId, TermName) VALUES (1, 'Delivery'), (2, 'Payment');
INSERT INTO PrdCaption (PrdCapId, NewID, OldId, Cap1, Cap2, Cap3, Cap4, Cap5) VALUES
    (9, 1, 1, 'Grade', 'Size', 'Finish', 'Make', 'Pack');
