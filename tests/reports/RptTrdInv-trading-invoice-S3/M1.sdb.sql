-- The buyer with its address, and the products sold.
INSERT INTO ActMst (ActId, ActName, ActGrpId, NewID, OldId, ActType) VALUES
    (40, 'Acme Traders', 4, 1, 0, '');
INSERT INTO ActDet (ActId, MAdd1, MAdd2, MCity) VALUES
    (40, '12 Market Road', 'Near Bus Stand', 'Rajkot');
INSERT INTO UnitMst (UnitId, UnitName) VALUES (5, 'Kgs');
INSERT INTO PrdMst (PrdId, NewID, PrdName, PrdCode) VALUES
    (1, 1, 'MS Sheet', 'P1'),
    (2, 1, 'MS Angle', 'P2');
