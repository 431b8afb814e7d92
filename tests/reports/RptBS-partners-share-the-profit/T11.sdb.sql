INSERT INTO OpBal (OpBalId, NewId, OldId, SttsId, ActId, OpAmt) VALUES (1, 1, 1, '1', 51, -5000);
INSERT INTO OpBal (OpBalId, NewId, OldId, SttsId, ActId, OpAmt) VALUES (2, 1, 1, '1', 52, -3000);
INSERT INTO OpBal (OpBalId, NewId, OldId, SttsId, ActId, OpAmt) VALUES (3, 1, 1, '1', 53, -400);
INSERT INTO OpBal (OpBalId, NewId, OldId, SttsId, ActId, OpAmt) VALUES (4, 1, 1, '1', 46, 8400);
INSERT INTO File1 (File1Id, DocId, NewId, OldId, SttsId, DocPref, DocNo, DocDate, ActId, GrpId, ActEffect, DocAmt) VALUES (1, '64', 1, 1, '1', 'J', 1, '2024-06-10', 46, 2, '1', 1000);
INSERT INTO File2 (File2Id, File1Id, ActId, GrpId, ActEffect, Amt) VALUES (1, 1, 42, 6, '2', 1000);
