-- The party a hundi is drawn on and the financer it is handed to.
INSERT INTO ActMst (ActId, ActName, ActGrpId, NewID, OldId, ActType) VALUES
    (57, 'Ganesh Traders', 4, 1, 1, 'SDR'),
    (58, 'Vijaya Finance', 3, 1, 1, 'BANK');
