INSERT INTO ActMst (ActId, ActName, ActGrpId, NewID, OldId, ActType) VALUES (8, 'Kapoor Steel', 5, 1, 0, '');
