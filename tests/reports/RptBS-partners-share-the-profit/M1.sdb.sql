DELETE FROM ActMst;
INSERT INTO ActMst (ActId, ActName, ActGrpId, NewID, OldId) VALUES (42, 'Sales', 6, 1, 1);
INSERT INTO ActMst (ActId, ActName, ActGrpId, NewID, OldId) VALUES (46, 'Cash', 2, 1, 1);
INSERT INTO ActMst (ActId, ActName, ActGrpId, NewID, OldId) VALUES (51, 'Ram', 1, 1, 1);
INSERT INTO ActMst (ActId, ActName, ActGrpId, NewID, OldId) VALUES (52, 'Shyam', 1, 1, 1);
INSERT INTO ActMst (ActId, ActName, ActGrpId, NewID, OldId) VALUES (53, 'Creditor', 5, 1, 1);
INSERT INTO ActExt (ActExtId, ActId, CapShare) VALUES (1, 51, 50);
INSERT INTO ActExt (ActExtId, ActId, CapShare) VALUES (2, 52, 50);
UPDATE ActGrpMst SET NewID = 1;
