-- A debits 1,000.00 against B and C on the year's first day.
INSERT INTO File1 (File1Id, DocId, NewId, OldId, SttsId, DocPref, DocNo, DocDate, ActId, GrpId, ActEffect, DocAmt, DocRmk) VALUES (1, '69', 1, 1, '1', 'JV', 12, '2024-04-01', 31, 4, '1', 1000, 'Transfer of balances');
INSERT INTO File2 (File2Id, File1Id, ActId, GrpId, ActEffect, Amt) VALUES (1, 1, 32, 4, '2', 600);
INSERT INTO File2 (File2Id, File1Id, ActId, GrpId, ActEffect, Amt) VALUES (2, 1, 33, 5, '2', 400);
-- A kind-64 voucher with effect 2 on the year's last day: its sides swap.
INSERT INTO File1 (File1Id, DocId, NewId, OldId, SttsId, DocPref, DocNo, DocDate, ActId, GrpId, ActEffect, DocAmt, DocRmk) VALUES (2, '64', 1, 1, '1', '', 7, '2025-03-31', 33, 5, '2', 250.5, 'Year end');
INSERT INTO File2 (File2Id, File1Id, ActId, GrpId, ActEffect, Amt) VALUES (3, 2, 31, 4, '1', 250.5);
-- An earlier date read later: the register goes by date.
INSERT INTO File1 (File1Id, DocId, NewId, OldId, SttsId, DocPref, DocNo, DocDate, ActId, GrpId, ActEffect, DocAmt, DocRmk) VALUES (3, '69', 1, 1, '1', 'JV', 13, '2024-06-15', 32, 4, '1', 75, '');
INSERT INTO File2 (File2Id, File1Id, ActId, GrpId, ActEffect, Amt) VALUES (4, 3, 99, 0, '2', 75);
-- Never listed: status 2, another company, another year, a payment, after the period.
INSERT INTO File1 (File1Id, DocId, NewId, OldId, SttsId, DocPref, DocNo, DocDate, ActId, GrpId, ActEffect, DocAmt) VALUES (4, '69', 1, 1, '2', 'JV', 14, '2024-07-01', 31, 4, '1', 5);
INSERT INTO File2 (File2Id, File1Id, ActId, GrpId, ActEffect, Amt) VALUES (5, 4, 32, 4, '2', 5);
INSERT INTO File1 (File1Id, DocId, NewId, OldId, SttsId, DocPref, DocNo, DocDate, ActId, GrpId, ActEffect, DocAmt) VALUES (5, '69', 2, 1, '1', 'JV', 15, '2024-07-01', 31, 4, '1', 6);
INSERT INTO File2 (File2Id, File1Id, ActId, GrpId, ActEffect, Amt) VALUES (6, 5, 32, 4, '2', 6);
INSERT INTO File1 (File1Id, DocId, NewId, OldId, SttsId, DocPref, DocNo, DocDate, ActId, GrpId, ActEffect, DocAmt) VALUES (6, '69', 1, 2, '1', 'JV', 16, '2024-07-01', 31, 4, '1', 7);
INSERT INTO File2 (File2Id, File1Id, ActId, GrpId, ActEffect, Amt) VALUES (7, 6, 32, 4, '2', 7);
INSERT INTO File1 (File1Id, DocId, NewId, OldId, SttsId, DocPref, DocNo, DocDate, ActId, GrpId, ActEffect, DocAmt) VALUES (7, '68', 1, 1, '1', 'P', 1, '2024-07-01', 31, 4, '2', 8);
INSERT INTO File2 (File2Id, File1Id, ActId, GrpId, ActEffect, Amt) VALUES (8, 7, 32, 4, '1', 8);
INSERT INTO File1 (File1Id, DocId, NewId, OldId, SttsId, DocPref, DocNo, DocDate, ActId, GrpId, ActEffect, DocAmt) VALUES (8, '69', 1, 1, '1', 'JV', 17, '2025-04-01', 31, 4, '1', 9);
INSERT INTO File2 (File2Id, File1Id, ActId, GrpId, ActEffect, Amt) VALUES (9, 8, 32, 4, '2', 9);
