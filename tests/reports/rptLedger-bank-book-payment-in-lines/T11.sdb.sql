INSERT INTO OpBal (OpBalId, NewId, OldId, SttsId, ActId, ActGrpId, OpAmt) VALUES (1, 1, 1, '1', 34, 3, -250);
INSERT INTO File1 (File1Id, DocId, NewId, OldId, SttsId, DocPref, DocNo, DocDate, ActId, GrpId, ActEffect, DocAmt, DocRmk, ChqNo, DrawnBank) VALUES (1, '68', 1, 1, '1', 'BP', 7, '2024-07-01', 34, 3, '2', 5000, 'Rent and dues', '', 0);
INSERT INTO File2 (File2Id, File1Id, ActId, GrpId, ActEffect, Amt, DocRmk, ChqNo, DrawnBank) VALUES (1, 1, 32, 4, '1', 2000, 'Part payment', '114401', 34);
INSERT INTO File2 (File2Id, File1Id, ActId, GrpId, ActEffect, Amt, DocRmk, ChqNo, DrawnBank) VALUES (2, 1, 33, 8, '1', 2000, '', '', 0);
INSERT INTO File2 (File2Id, File1Id, ActId, GrpId, ActEffect, Amt, DocRmk, ChqNo, DrawnBank) VALUES (3, 1, 31, 2, '1', 1000, '', '', 0);
INSERT INTO File1 (File1Id, DocId, NewId, OldId, SttsId, DocPref, DocNo, DocDate, ActId, GrpId, ActEffect, DocAmt, DocRmk, ChqNo, DrawnBank) VALUES (2, '67', 2, 1, '1', 'BR', 8, '2024-07-02', 34, 3, '1', 999, '', '', 0);
