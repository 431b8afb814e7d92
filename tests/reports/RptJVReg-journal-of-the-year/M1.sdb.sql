DELETE FROM ActMst;
INSERT INTO ActMst (ActId, ActName, ActGrpId, NewID, OldId, ActUsrCode1) VALUES (31, 'Anand Steel', 4, 1, 1, 'A');
INSERT INTO ActMst (ActId, ActName, ActGrpId, NewID, OldId, ActUsrCode1) VALUES (32, 'Bharat Metals', 4, 1, 1, 'B');
INSERT INTO ActMst (ActId, ActName, ActGrpId, NewID, OldId, ActUsrCode1) VALUES (33, 'Chetan Tools', 5, 1, 1, 'C');
