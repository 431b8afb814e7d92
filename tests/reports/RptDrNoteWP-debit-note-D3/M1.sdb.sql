-- The party and two line accounts.
INSERT INTO ActMst (ActId, ActName, ActGrpId, NewID, OldId, ActType) VALUES
    (43, 'Ravi Traders', 4, 1, 0, ''),
    (45, 'Sales Returns', 8, 1, 0, ''),
    (46, 'Freight', 9, 1, 0, '');
