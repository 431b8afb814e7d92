-- Three customers of company 1, under Sundry Debtors.
INSERT INTO ActMst (ActId, ActName, ActGrpId, NewID, OldId, ActType) VALUES
    (31, 'Anand Traders', 4, 1, 1, 'SDR'),
    (32, 'Bharat Steels', 4, 1, 1, 'SDR'),
    (33, 'Chetan & Sons', 4, 1, 1, 'SDR');
