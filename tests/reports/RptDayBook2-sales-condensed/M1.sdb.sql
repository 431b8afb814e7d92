DELETE FROM ActMst;
UPDATE ActGrpMst SET NewID = 1;
INSERT INTO ActGrpMst (ActGrpId, NewId, ActGrpName, ActGrpType) VALUES (90, 1, 'Sales Accounts', 'SALE');
INSERT INTO ActMst (ActId, ActName, ActGrpId, NewID, OldId, ActUsrCode1) VALUES (1, 'Cash', 2, 1, 1, 'CASH');
INSERT INTO ActMst (ActId, ActName, ActGrpId, NewID, OldId, ActUsrCode1) VALUES (2, 'Sales', 90, 1, 1, 'SALES');
INSERT INTO ActMst (ActId, ActName, ActGrpId, NewID, OldId, ActUsrCode1) VALUES (31, 'Anand Steel', 4, 1, 1, 'A');
INSERT INTO ActMst (ActId, ActName, ActGrpId, NewID, OldId, ActUsrCode1) VALUES (33, 'Chetan Tools', 5, 1, 1, 'C');
