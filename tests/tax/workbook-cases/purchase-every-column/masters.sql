INSERT INTO ActMst (ActId, ActName, NewID, OldId) VALUES (501, 'Kapoor Steel', 1, 0);
