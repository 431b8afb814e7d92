INSERT INTO File1 (File1Id, DocId, DocPref, DocNo, NewId, OldId, DocDate, GrpId, ActId, ActEffect, DocAmt, DocRmk, ChqNo, ChqDate, DrawnBank) VALUES (15, '62', 'CD/', 4, 1, 1, '2024-06-20', 501, 600, '1', 2307.5, 'Counter cash of 19 June', '', NULL, 0);
INSERT INTO File4 (File4Id, File1Id, Note, Nos) VALUES (1501, 15, '100', 3);
INSERT INTO File4 (File4Id, File1Id, Note, Nos) VALUES (1502, 15, '-1', 7.5);
INSERT INTO File4 (File4Id, File1Id, Note, Nos) VALUES (1503, 15, '500', 4);
INSERT INTO File4 (File4Id, File1Id, Note, Nos) VALUES (1504, 15, '10', 0);
