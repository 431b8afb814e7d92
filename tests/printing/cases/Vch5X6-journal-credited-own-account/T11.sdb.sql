INSERT INTO File1 (File1Id, DocId, DocPref, DocNo, NewId, OldId, DocDate, GrpId, ActId, ActEffect, DocAmt, DocRmk, ChqNo, ChqDate, DrawnBank) VALUES (13, '69', 'JV/', 21, 1, 1, '2024-06-20', 4, 602, '2', 1234567890123.45, 'Year end transfer', '', NULL, 0);
INSERT INTO File2 (File2Id, File1Id, ActId, ActEffect, Amt) VALUES (1301, 13, 603, '1', 1234567890000.0);
INSERT INTO File2 (File2Id, File1Id, ActId, ActEffect, Amt) VALUES (1302, 13, 605, '3', 123.45);
INSERT INTO File2 (File2Id, File1Id, ActId, ActEffect, Amt) VALUES (1303, 13, 601, '2', 10.0);
