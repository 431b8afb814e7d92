INSERT INTO ActMst (ActId, ActName, ActGrpId, NewID, OldId, ActUsrCode1) VALUES (31, 'Ravi Traders', 4, 1, 1, 'RAVI');
INSERT INTO ActMst (ActId, ActName, ActGrpId, NewID, OldId, ActUsrCode1) VALUES (32, 'Anand Steel', 5, 1, 1, 'ANAND');
INSERT INTO ActMst (ActId, ActName, ActGrpId, NewID, OldId, ActUsrCode1) VALUES (13, 'Opening Balance Difference', 19, 1, 1, 'OPBDIF');
