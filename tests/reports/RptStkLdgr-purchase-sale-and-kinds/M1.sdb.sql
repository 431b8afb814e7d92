-- A bar bought from Ravi Traders and sold to Mehta Metals; its location is the company's first extra field.
INSERT INTO UnitMst (UnitId, UnitName, UnitsName) VALUES (901, 'Kilogram', 'Kg');
INSERT INTO PrdGrpMn (PrdGrpMnId, NewID, PrdGrpMnName) VALUES (1, 1, 'Bars');
INSERT INTO PrdGrpMst (PrdGrpId, NewID, PrdGrpMnId, PrdGrpName) VALUES (11, 1, 1, 'General');
INSERT INTO PrdMst (PrdId, NewID, PrdName, PrdCode, PrdGrpId, PrdUnit1Id) VALUES (101, 1, 'Flat bar', 'FB1', 11, 901);
INSERT INTO ActMst (ActId, ActName, NewID) VALUES (112, 'Ravi Traders', 1), (113, 'Mehta Metals', 1);
INSERT INTO PrdFld (PrdFldId, NewID, PrdFldName) VALUES (50, 1, 'Location');
INSERT INTO PrdDetFld (PrdDetFldId, PrdId, PrdFldId, PrdFldVal) VALUES (1, 101, 50, 'Rack 4');
