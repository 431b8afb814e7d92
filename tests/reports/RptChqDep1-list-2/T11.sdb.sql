-- Receipts marked for cheque deposit lists 1 and 2 (the first character of File1Ext).
INSERT INTO File1 (File1Id, DocId, NewId, OldId, SttsId, DocPref, DocNo, DocDate, ActId, GrpId, ActEffect, DocAmt, ChqNo, File1Ext) VALUES (1, '67', 1, 1, '1', 'BR', 1, '2024-04-05', 5, 3, '1', 900, '100201', '2');
INSERT INTO File2 (File2Id, File1Id, ActId, GrpId, ActEffect, Amt) VALUES (1, 1, 40, 4, '2', 900);
INSERT INTO File1 (File1Id, DocId, NewId, OldId, SttsId, DocPref, DocNo, DocDate, ActId, GrpId, ActEffect, DocAmt, ChqNo, File1Ext) VALUES (2, '67', 1, 1, '1', 'BR', 2, '2024-04-06', 5, 3, '1', 400, '100202', '1x');
INSERT INTO File2 (File2Id, File1Id, ActId, GrpId, ActEffect, Amt) VALUES (2, 2, 41, 4, '2', 400);
INSERT INTO File1 (File1Id, DocId, NewId, OldId, SttsId, DocPref, DocNo, DocDate, ActId, GrpId, ActEffect, DocAmt, ChqNo, File1Ext) VALUES (3, '15', 1, 1, '1', 'BR', 3, '2024-04-07', 6, 3, '1', 250, '100203', ' 2b');
INSERT INTO File2 (File2Id, File1Id, ActId, GrpId, ActEffect, Amt) VALUES (3, 3, 41, 4, '2', 250);
