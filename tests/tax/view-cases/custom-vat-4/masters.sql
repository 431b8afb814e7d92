INSERT INTO ActMst (ActId, ActName, NewID, OldId) VALUES (501, 'Mehta Traders', 1, 0);
INSERT INTO ActDet (ActId, BSTNo, CSTNo) VALUES (501, 'LST-9', 'CST-4');
