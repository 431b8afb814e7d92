-- Two bars moved with Ravi Traders; Mehta Metals takes one too.
INSERT INTO UnitMst (UnitId, UnitName, UnitsName) VALUES (901, 'Kilogram', 'Kg');
INSERT INTO PrdMst (PrdId, NewID, PrdName, PrdCode, PrdUnit1Id) VALUES (101, 1, 'Flat bar', 'FB1', 901),
    (102, 1, 'Round bar', 'RB1', 901);
INSERT INTO ActMst (ActId, ActName, NewID) VALUES (112, 'Ravi Traders', 1), (113, 'Mehta Metals', 1);
