-- Two parties, a customer, two products with units and two terms.
INSERT INTO ActMst (ActId, ActName, ActGrpId, NewID, OldId, ActType) VALUES
    (40, 'Ram''s Traders', 4, 1, 0, ''),
    (41, 'Kiran Mills', 4, 1, 0, ''),
    (42, 'Ravi Stores', 4, 1, 0, '');
INSERT INTO UnitMst (UnitId, UnitName, UnitsName) VALUES (5, 'Kilograms', 'Kgs'), (6, 'Numbers', 'Nos');
INSERT INTO PrdMst (PrdId, NewID, PrdName, PrdCode) VALUES
    (1, 1, 'MS Sheet', 'P1'),
    (7, 1, 'Brass Rod', 'P7');
INSERT INTO TermMst (TermId, TermName) VALUES (1, 'Delivery'), (2, 'Payment');
