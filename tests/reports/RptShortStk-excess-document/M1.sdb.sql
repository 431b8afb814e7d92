-- Two sub groups of one main group; a party and two units.
INSERT INTO UnitMst (UnitId, UnitName, UnitsName) VALUES (901, 'Kilogram', 'Kg'), (902, 'Pieces', 'Pcs');
INSERT INTO PrdGrpMn (PrdGrpMnId, NewID, PrdGrpMnName) VALUES (1, 1, 'Metals');
INSERT INTO PrdGrpMst (PrdGrpId, NewID, PrdGrpMnId, PrdGrpName) VALUES (11, 1, 1, 'Rods'), (12, 1, 1, 'Sheets');
INSERT INTO PrdMst (PrdId, NewID, PrdName, PrdCode, PrdGrpId, PrdUnit1Id) VALUES
    (4, 1, 'Steel sheet', 'SS1', 12, 901), (7, 1, 'Brass sheet', 'BS1', 12, 901), (9, 1, 'Copper rod', 'CR1', 11, 902);
INSERT INTO ActMst (ActId, ActName, NewID) VALUES (7, 'Om''s Job Works', 1), (8, 'Patel Platers', 1);
