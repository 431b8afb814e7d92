DELETE FROM ActMst;
INSERT INTO ActMst (ActId, ActName, ActGrpId, NewID, OldId, ActUsrCode1) VALUES (31, 'Ravi Traders', 4, 1, 1, 'RAVI');
INSERT INTO ActMst (ActId, ActName, ActGrpId, NewID, OldId, ActUsrCode1) VALUES (33, 'Bharat Metals', 4, 1, 1, 'BHARAT');
INSERT INTO ActMst (ActId, ActName, ActGrpId, NewID, OldId, ActUsrCode1) VALUES (34, 'Nil Balance Co', 4, 1, 1, 'NIL');
INSERT INTO ActMst (ActId, ActName, ActGrpId, NewID, OldId, ActUsrCode1) VALUES (32, 'Anand Steel', 5, 1, 1, 'ANAND');
INSERT INTO ActMst (ActId, ActName, ActGrpId, NewID, OldId, ActUsrCode1) VALUES (40, 'Suspense', 0, 1, 1, 'SUSP');
UPDATE ActGrpMst SET NewID = 1;
