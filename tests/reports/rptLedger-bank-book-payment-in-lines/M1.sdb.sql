INSERT INTO ActMst (ActId, ActName, ActGrpId, NewID, OldId, ActUsrCode1) VALUES (31, 'Counter Cash', 2, 1, 1, 'C1');
INSERT INTO ActMst (ActId, ActName, ActGrpId, NewID, OldId, ActUsrCode1) VALUES (32, 'Ram''s Traders', 4, 1, 1, 'RAM');
INSERT INTO ActMst (ActId, ActName, ActGrpId, NewID, OldId, ActUsrCode1) VALUES (33, 'Rent', 8, 1, 1, 'RENT');
INSERT INTO ActMst (ActId, ActName, ActGrpId, NewID, OldId, ActUsrCode1) VALUES (34, 'State Bank', 3, 1, 1, 'SB');
UPDATE ActGrpMst SET NewID = 1;
