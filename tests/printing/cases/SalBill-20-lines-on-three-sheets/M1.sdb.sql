INSERT INTO ActMst (ActId, ActName, ActUsrCode1, ActGrpId, NewID, OldId) VALUES
    (31, 'Kirloskar Pumps Ltd', 'KPL-09', 4, 1, 1),
    (32, 'Kirloskar Pumps Ltd Unit II', 'KPL-10', 4, 1, 1);
INSERT INTO ActDet (ActId, MAdd1, MAdd2, MCity, ExRng, ExRegNo, ExDiv) VALUES
    (31, 'Plot 9, MIDC', 'Bhosari', 'Pune', 'Range III', 'AAACK1234XM001', 'Pune II'),
    (32, 'Gat 44, Chakan Phase 2', 'Khed', 'Chakan', 'Range IV', 'AAACK1234XM002', 'Pune III');
INSERT INTO UnitMst (UnitId, UnitName, UnitsName) VALUES (1, 'NOS', 'NOS'), (2, 'KGS', 'KGS');
INSERT INTO PrdMst (PrdId, NewID, PrdName, PrdCode, PrdChaptHead, PrdUnit1Id) VALUES
    (1, 1, 'Brake Disc 300 mm', 'BD-300', 'CH 87', 1),
    (2, 1, 'Hex Bolt M12 x 60 zinc plated, boxes of 100', 'HB-12', 'CH 73', 2),
    (3, 1, 'Steel Nut M6', 'SN-6', 'CH 73', 1);
INSERT INTO PrdDetFld (PrdDetFldId, PrdId, PrdFldId, PrdFldVal) VALUES (1, 2, 9, '2');
