INSERT INTO ActMst (ActId, ActName, ActGrpId, NewID, OldId) VALUES (31, 'Ramesh Job Works Pvt Ltd', 4, 1, 1);
INSERT INTO ActDet (ActId, MAdd1, MAdd2, MCity) VALUES (31, 'Plot 7, MIDC Industrial Area,', 'Bhosari', 'Pimpri Chinchwad Pune');
INSERT INTO UnitMst (UnitId, UnitName, UnitsName) VALUES (1, 'NOS', 'NOS'), (2, 'KGS', 'KGS');
INSERT INTO PrdMst (PrdId, NewID, PrdName, PrdCode, PrdTerifCls, PrdChaptHead, PrdUnit1Id) VALUES
    (1, 1, 'Brass Rod 12 mm', 'BR-12', '7407.21', 'CH 74', 1),
    (2, 1, 'Steel Nut M6', 'SN-6', '7318.16', 'CH 73', 1),
    (3, 1, 'Copper Wire 2 mm enamelled, in coils of fifty kilograms', 'CW-2', '7408.11', 'CH 74', 2);
