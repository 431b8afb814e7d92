INSERT INTO ActMst (ActId, ActName, ActGrpId, NewID, OldId, ActType) VALUES (8, 'Kapoor Steel', 5, 1, 0, '');
INSERT INTO PrdMst (PrdId, NewID, PrdName, PrdCode) VALUES (17, 1, 'Brass Rod', 'BR'), (18, 1, 'MS Sheet', 'MS');
