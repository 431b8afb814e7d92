INSERT INTO ActMst (ActId, ActName, ActGrpId, NewID, OldId, ActType) VALUES
    (8, 'Kapoor Steel', 5, 1, 0, ''),
    (30, 'Purchase Local', 10, 1, 0, '');
INSERT INTO ActDet (ActId, BSTNo, CSTNo) VALUES (8, 'LST-8', 'CST-8');
