DELETE FROM ActMst;
INSERT INTO ActMst (ActId, ActName, ActGrpId, NewID, OldId) VALUES (41, 'Purchase', 7, 1, 1);
INSERT INTO ActMst (ActId, ActName, ActGrpId, NewID, OldId) VALUES (42, 'Sales', 6, 1, 1);
INSERT INTO ActMst (ActId, ActName, ActGrpId, NewID, OldId) VALUES (43, 'Wages', 9, 1, 1);
INSERT INTO ActMst (ActId, ActName, ActGrpId, NewID, OldId) VALUES (44, 'Rent', 8, 1, 1);
INSERT INTO ActMst (ActId, ActName, ActGrpId, NewID, OldId) VALUES (45, 'Interest', 10, 1, 1);
INSERT INTO ActMst (ActId, ActName, ActGrpId, NewID, OldId) VALUES (46, 'Cash', 2, 1, 1);
UPDATE ActGrpMst SET NewID = 1;
