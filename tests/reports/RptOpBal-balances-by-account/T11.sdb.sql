INSERT INTO OpBal (OpBalId, NewId, OldId, SttsId, DocDate, ActId, OpAmt, OpRmk) VALUES (1, 1, 1, '1', '2024-04-01', 31, 1000, 'Old bills');
INSERT INTO OpBal (OpBalId, NewId, OldId, SttsId, DocDate, ActId, OpAmt, OpRmk) VALUES (2, 1, 1, '1', '2024-04-01', 32, -700.5, '');
INSERT INTO OpBal (OpBalId, NewId, OldId, SttsId, DocDate, ActId, OpAmt, OpRmk) VALUES (3, 1, 1, '1', '2024-04-01', 13, -299.5, '');
