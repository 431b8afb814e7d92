INSERT INTO OpBal (OpBalId, NewId, OldId, SttsId, ActId, ActGrpId, OpAmt) VALUES (1, 1, 1, '1', 31, 2, 700);
INSERT INTO File1 (File1Id, DocId, NewId, OldId, SttsId, DocPref, DocNo, DocDate, ActId, GrpId, ActEffect, DocAmt, DocRmk, ChqNo) VALUES (1, '67', 1, 1, '1', 'CR', 1, '2024-05-02', 31, 2, '1', 1000, 'Sale proceeds', '');
INSERT INTO File2 (File2Id, File1Id, ActId, GrpId, ActEffect, Amt, DocRmk, ChqNo) VALUES (1, 1, 32, 4, '2', 600, 'Bill 12', '');
INSERT INTO File2 (File2Id, File1Id, ActId, GrpId, ActEffect, Amt, DocRmk, ChqNo) VALUES (2, 1, 33, 8, '2', 400, '', '');
INSERT INTO File1 (File1Id, DocId, NewId, OldId, SttsId, DocPref, DocNo, DocDate, ActId, GrpId, ActEffect, DocAmt, DocRmk, ChqNo) VALUES (2, '63', 1, 1, '2', 'CW', 2, '2024-05-03', 34, 3, '2', 250, '', '');
INSERT INTO File2 (File2Id, File1Id, ActId, GrpId, ActEffect, Amt, DocRmk, ChqNo) VALUES (3, 2, 31, 2, '1', 250, '', '');
INSERT INTO File1 (File1Id, DocId, NewId, OldId, SttsId, DocPref, DocNo, DocDate, ActId, GrpId, ActEffect, DocAmt, DocRmk, ChqNo) VALUES (3, '68', 1, 1, '1', 'CP', 3, '2024-06-01', 31, 2, '2', 90, '', '');
INSERT INTO File2 (File2Id, File1Id, ActId, GrpId, ActEffect, Amt, DocRmk, ChqNo) VALUES (4, 3, 33, 8, '1', 90, '', '');
