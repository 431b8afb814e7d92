-- The bank and two expense accounts.
INSERT INTO ActMst (ActId, ActName, ActGrpId, NewID, OldId, ActType) VALUES
    (41, 'State Bank', 3, 1, 0, ''),
    (42, 'Rent', 8, 1, 0, ''),
    (43, 'Wages', 9, 1, 0, '');
