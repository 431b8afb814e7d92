INSERT INTO PrnFrmt (PrnFrmtId, NewID, OldId, DocId, FrmtName, RptHdng) VALUES (1, 1, 1, 125, 'RptStkDoc.rpt', 'Goods Receipt Note');
