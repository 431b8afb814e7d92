-- The receiving bank, the bank the cheque is drawn on and two customers.
INSERT INTO ActMst (ActId, ActName, ActGrpId, NewID, OldId, ActType) VALUES
    (41, 'State Bank', 3, 1, 0, ''),
    (42, 'Canara Bank', 3, 1, 0, ''),
    (43, 'Ravi Traders', 4, 1, 0, ''),
    (44, 'Mohan Steels', 4, 1, 0, '');
