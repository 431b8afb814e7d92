INSERT INTO ActMst (ActId, ActName, ActGrpId, NewID, OldId, ActType) VALUES
    (21, 'Ravi Traders', 4, 1, 1, 'SDR'),
    (22, 'Kiran Steels', 4, 1, 1, 'SDR');
