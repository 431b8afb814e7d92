INSERT INTO RemLet (RemLetId, ActId, DrBal) VALUES (2, 32, 1234.5);
INSERT INTO RemLet (RemLetId, ActId, DrBal) VALUES (2, 31, 250000);
INSERT INTO RemLet (RemLetId, ActId, DrBal) VALUES (1, 31, 99);
