INSERT INTO ActMst (ActId, ActName, ActGrpId, NewID, OldId) VALUES (31, 'Ramesh Job Works', 4, 1, 1);
INSERT INTO PrdMst (PrdId, NewID, PrdName, PrdCode) VALUES (1, 1, 'Brass Rod 12 mm', 'BR-12'), (2, 1, 'Steel Nut M6', 'SN-6');
