-- The paying bank and two suppliers.
INSERT INTO ActMst (ActId, ActName, ActGrpId, NewID, OldId, ActType) VALUES
    (41, 'State Bank', 3, 1, 0, ''),
    (43, 'Ravi Traders', 5, 1, 0, ''),
    (44, 'Mohan Steels', 5, 1, 0, '');
