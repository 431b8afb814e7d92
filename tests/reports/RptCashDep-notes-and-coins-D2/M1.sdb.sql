-- The bank.
INSERT INTO ActMst (ActId, ActName, ActGrpId, NewID, OldId, ActType) VALUES
    (41, 'State Bank', 3, 1, 0, '');
