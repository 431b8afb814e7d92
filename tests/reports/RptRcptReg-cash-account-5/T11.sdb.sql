-- Receipts of kinds 15 and 67 into bank 5 on the period's first and last days.
INSERT INTO File1 (File1Id, DocId, NewId, OldId, SttsId, DocPref, DocNo, DocDate, ActId, GrpId, ActEffect, DocAmt, ChqNo) VALUES (1, '67', 1, 1, '1', 'BR', 2, '2024-04-01', 5, 3, '1', 900, '100201');
INSERT INTO File2 (File2Id, File1Id, ActId, GrpId, ActEffect, Amt) VALUES (1, 1, 40, 4, '2', 900);
INSERT INTO File1 (File1Id, DocId, NewId, OldId, SttsId, DocPref, DocNo, DocDate, ActId, GrpId, ActEffect, DocAmt, ChqNo) VALUES (2, '15', 1, 1, '1', 'BR', 1, '2025-03-31', 5, 3, '1', 300, '100202');
INSERT INTO File2 (File2Id, File1Id, ActId, GrpId, ActEffect, Amt) VALUES (2, 2, 40, 4, '2', 300);
-- Left out: another debit account, another bank, status 2, a payment.
INSERT INTO File1 (File1Id, DocId, NewId, OldId, SttsId, DocPref, DocNo, DocDate, ActId, GrpId, ActEffect, DocAmt, ChqNo) VALUES (3, '67', 1, 1, '1', 'BR', 3, '2024-05-01', 5, 3, '1', 50, '');
INSERT INTO File2 (File2Id, File1Id, ActId, GrpId, ActEffect, Amt) VALUES (3, 3, 41, 4, '2', 50);
INSERT INTO File1 (File1Id, DocId, NewId, OldId, SttsId, DocPref, DocNo, DocDate, ActId, GrpId, ActEffect, DocAmt, ChqNo) VALUES (4, '67', 1, 1, '1', 'UR', 1, '2024-05-01', 6, 3, '1', 60, '');
INSERT INTO File2 (File2Id, File1Id, ActId, GrpId, ActEffect, Amt) VALUES (4, 4, 40, 4, '2', 60);
INSERT INTO File1 (File1Id, DocId, NewId, OldId, SttsId, DocPref, DocNo, DocDate, ActId, GrpId, ActEffect, DocAmt, ChqNo) VALUES (5, '67', 1, 1, '2', 'BR', 4, '2024-05-01', 5, 3, '1', 70, '');
INSERT INTO File2 (File2Id, File1Id, ActId, GrpId, ActEffect, Amt) VALUES (5, 5, 40, 4, '2', 70);
INSERT INTO File1 (File1Id, DocId, NewId, OldId, SttsId, DocPref, DocNo, DocDate, ActId, GrpId, ActEffect, DocAmt, ChqNo) VALUES (6, '68', 1, 1, '1', 'BP', 1, '2024-05-01', 5, 3, '2', 80, '');
INSERT INTO File2 (File2Id, File1Id, ActId, GrpId, ActEffect, Amt) VALUES (6, 6, 40, 4, '1', 80);
