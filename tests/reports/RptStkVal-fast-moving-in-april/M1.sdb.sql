-- Two groups: bars with a bought bar and one only in the opening stock, and
-- pipes with a pipe only ever taken in by kind 147.
INSERT INTO UnitMst (UnitId, UnitName, UnitsName) VALUES (901, 'Kilogram', 'Kg'), (902, 'Numbers', 'Nos');
INSERT INTO PrdGrpMn (PrdGrpMnId, NewID, PrdGrpMnName) VALUES (1, 1, 'Metals');
INSERT INTO PrdGrpMst (PrdGrpId, NewID, PrdGrpMnId, PrdGrpName) VALUES (11, 1, 1, 'Bars'), (12, 1, 1, 'Pipes');
INSERT INTO PrdMst (PrdId, NewID, PrdName, PrdCode, PrdGrpId, PrdUnit1Id) VALUES (101, 1, 'Flat bar', 'FB1', 11, 901),
    (102, 1, 'Angle', 'AN1', 11, 901), (103, 1, 'GI pipe', 'GP1', 12, 902);
