-- Receipts of prefix "BR" (and "br"): number 9 before 10, status 2 listed.
INSERT INTO File1 (File1Id, DocId, NewId, OldId, SttsId, DocPref, DocNo, DocDate, ActId, GrpId, ActEffect, DocAmt, DocRmk) VALUES (1, '67', 1, 1, '1', 'BR', 10, '2024-05-02', 1, 2, '1', 1000, 'Two parties pay');
INSERT INTO File2 (File2Id, File1Id, ActId, GrpId, ActEffect, Amt) VALUES (1, 1, 31, 4, '2', 600);
INSERT INTO File2 (File2Id, File1Id, ActId, GrpId, ActEffect, Amt) VALUES (2, 1, 32, 4, '2', 400);
INSERT INTO File1 (File1Id, DocId, NewId, OldId, SttsId, DocPref, DocNo, DocDate, ActId, GrpId, ActEffect, DocAmt, DocRmk) VALUES (2, '67', 1, 1, '2', 'br', 9, '2024-05-02', 1, 2, '1', 50, 'Small one');
INSERT INTO File2 (File2Id, File1Id, ActId, GrpId, ActEffect, Amt) VALUES (3, 2, 31, 4, '2', 50);
-- Another prefix on the same day: left out by the filter.
INSERT INTO File1 (File1Id, DocId, NewId, OldId, SttsId, DocPref, DocNo, DocDate, ActId, GrpId, ActEffect, DocAmt, DocRmk) VALUES (3, '68', 1, 1, '1', 'BP', 1, '2024-05-02', 1, 2, '2', 70, '');
INSERT INTO File2 (File2Id, File1Id, ActId, GrpId, ActEffect, Amt) VALUES (4, 3, 32, 4, '1', 70);
