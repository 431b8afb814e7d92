DELETE FROM ActMst;
INSERT INTO ActMst (ActId, ActName, ActGrpId, NewID, OldId, ActUsrCode1) VALUES (5, 'State Bank', 3, 1, 1, 'SB');
INSERT INTO ActMst (ActId, ActName, ActGrpId, NewID, OldId, ActUsrCode1) VALUES (6, 'Union Bank', 3, 1, 1, 'UB');
INSERT INTO ActMst (ActId, ActName, ActGrpId, NewID, OldId, ActUsrCode1) VALUES (40, 'Anand Steel', 4, 1, 1, 'A');
INSERT INTO ActMst (ActId, ActName, ActGrpId, NewID, OldId, ActUsrCode1) VALUES (41, 'Bharat Metals', 4, 1, 1, 'B');
