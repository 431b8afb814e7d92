INSERT INTO ActMst (ActId, ActName, ActGrpId, NewID, OldId, ActUsrCode1) VALUES (31, 'Ravi Traders', 4, 1, 1, 'RAVI');
INSERT INTO ActMst (ActId, ActName, ActGrpId, NewID, OldId, ActUsrCode1) VALUES (32, 'Anand Steel', 4, 1, 1, 'ANAND');
INSERT INTO ActDet (ActId, MAdd1, MAdd2, MAdd3, MCity) VALUES (31, '12, Laxmi Road', 'Near Market', '', 'Nashik');
